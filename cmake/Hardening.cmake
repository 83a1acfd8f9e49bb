# The hardening flags Debian builds its packages with (dpkg-buildflags with
# hardening=+all): a stack protector, fortified C library calls, position-
# independent executables, and a relocation table made read-only (relro) after
# every symbol was bound at start (bindnow). A sanitized build leaves them out:
# the sanitizers check more, and fortified calls hide calls from them.
if(TESSERA_SANITIZE)
    return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The fortified calls work only in optimised code.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
