# The JUCE modules, compiled once into their own library. Their headers are
# handed on as system headers so that their warnings don't mix with ours.
add_library(tessaron_juce STATIC)

target_link_libraries(tessaron_juce
    PRIVATE
        juce::juce_audio_basics
        juce::juce_audio_processors
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

# Debian builds juce_graphics against the system's image libraries;
# juce_add_* targets link these themselves, a plain library must too. For
# Windows they are the static MinGW builds that tools/build-windows.sh makes.
if(MINGW)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(tessaron_juce PUBLIC PNG::PNG JPEG::JPEG)
    # The framework draws text through GDI under MinGW; it has no DirectWrite
    # renderer for this compiler.
    target_compile_definitions(tessaron_juce PUBLIC JUCE_USE_DIRECTWRITE=0)
else()
    target_link_libraries(tessaron_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(tessaron_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_DISABLE_CAUTIOUS_PARAMETER_ID_CHECKING=1
    INTERFACE
        $<TARGET_PROPERTY:tessaron_juce,COMPILE_DEFINITIONS>)

target_include_directories(tessaron_juce SYSTEM INTERFACE ${JUCE_MODULES_DIR})

set_target_properties(tessaron_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Only VSTPluginMain leaves the plug-in library.
set_target_properties(tessaron_juce PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
