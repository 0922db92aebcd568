# Cross-build for 64-bit Windows with the POSIX-thread flavour of mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORLIN_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${QUORLIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORLIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QUORLIN_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORLIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every .exe stands alone: no mingw run-time DLLs next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The top-level list replaces this with the wrapper that runs inside the
# build tree's private Wine prefix; plain wine is the fallback.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
