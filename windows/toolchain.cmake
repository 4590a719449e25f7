# Cross-compiles for Windows x86-64 with Debian's mingw-w64 (POSIX threads: std::thread and
# std::mutex need them). VERDALIA_WINDOWS_PREFIX is the cache folder that holds the cross-built
# Qt, Firebird and ICU; CMake looks for Windows libraries there and in mingw-w64's own root only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT VERDALIA_WINDOWS_PREFIX AND DEFINED ENV{VERDALIA_WINDOWS_PREFIX})
  set(VERDALIA_WINDOWS_PREFIX "$ENV{VERDALIA_WINDOWS_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VERDALIA_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VERDALIA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The database client's C header, the same on both systems, comes with the cross-built Firebird.
if(VERDALIA_WINDOWS_PREFIX)
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${VERDALIA_WINDOWS_PREFIX}/firebird/include)
  list(APPEND CMAKE_PREFIX_PATH ${VERDALIA_WINDOWS_PREFIX}/qt)
endif()
