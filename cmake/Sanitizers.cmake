# Sanitizer builds apply to every target, JUCE's module sources included, so that the whole
# process is instrumented (ThreadSanitizer reports false positives otherwise).
if (TORVANE_SANITIZER STREQUAL "address")
    add_compile_options (-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options (-fsanitize=address,undefined)
elseif (TORVANE_SANITIZER STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (NOT TORVANE_SANITIZER STREQUAL "")
    message (FATAL_ERROR "TORVANE_SANITIZER must be empty, 'address' or 'thread'")
endif ()
