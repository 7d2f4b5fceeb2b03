# Warnings, hardening and instrumentation, set on each of the project's own targets
# rather than globally, so that anything generated or brought in is not held to them.

# A distribution's build hands over its own hardening in the compiler flags (Debian's
# dpkg-buildflags, through debhelper): its level of _FORTIFY_SOURCE and its choice of
# stack protector are then taken as they are, and only other builds get ours.
string(REGEX MATCH "-[DU]_FORTIFY_SOURCE" HALVENOR_FORTIFY_GIVEN "${CMAKE_CXX_FLAGS}")
string(REGEX MATCH "-f(no-)?stack-protector" HALVENOR_STACK_PROTECTOR_GIVEN "${CMAKE_CXX_FLAGS}")

function(halvenor_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(HALVENOR_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(HALVENOR_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    else()
        # The hardening Debian builds its own packages with, where the build brings none.
        if(NOT HALVENOR_STACK_PROTECTOR_GIVEN)
            target_compile_options(${target} PRIVATE -fstack-protector-strong)
        endif()
        if(NOT HALVENOR_FORTIFY_GIVEN)
            target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
        endif()
        target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    endif()
    if(HALVENOR_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
