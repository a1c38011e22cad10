# Use ccache when it is installed. JUCE's core embeds the build date, so the
# cache has to ignore __DATE__ and __TIME__ to be of any use.
find_program(TESSARON_CCACHE ccache)

if(TESSARON_CCACHE)
    set(_tessaron_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=time_macros ${TESSARON_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${_tessaron_launcher} CACHE STRING "")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_tessaron_launcher} CACHE STRING "")
endif()
