# Options that every target of ours shares.

# Sanitizers apply to everything, JUCE included, so that instrumentation is
# consistent across the whole process (ThreadSanitizer needs this).
function(tessaron_apply_sanitizers)
    if(TESSARON_SANITIZERS)
        add_compile_options(-fsanitize=${TESSARON_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
        add_link_options(-fsanitize=${TESSARON_SANITIZERS})
    endif()
endfunction()

# Coverage instrumentation for libFuzzer, on everything (JUCE's XML parser
# included) so that the fuzzers can find their way through it. The fuzz
# targets themselves link with -fsanitize=fuzzer.
function(tessaron_apply_fuzzer_instrumentation)
    if(TESSARON_BUILD_FUZZERS)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "TESSARON_BUILD_FUZZERS needs clang (libFuzzer)")
        endif()
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
endfunction()

# Warnings and language settings for the code that we write.
function(tessaron_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Werror=return-type)

    # The framework's headers are system headers (cmake/JuceLibrary.cmake), so
    # this stops the build only at warnings in our own code.
    if(TESSARON_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
