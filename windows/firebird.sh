# Firebird 3's client library, embedded engine and character sets for Windows, through the
# source's own CMake build. Its generated sources (the parser from btyacc, the interfaces from
# cloop, the preprocessed .epp files from gpre) are made by a host build of the same source
# first; the cross build takes them from there. What Debian's repack leaves out comes from
# Debian's sources too: libtommath from its own package, the configuration header's template
# from configure.ac through autoheader, the ids from their m4 source, ICU from the ICU build.
firebird_package=firebird3.0

build_firebird() {
  local source=$1 work=$2 prefix=$3 libtommath=$4 icu=$5
  local tree=$work/source
  rm -rf "$tree" && mkdir -p "$work" && cp -a "$source" "$tree"
  local patch
  for patch in "$windows_dir"/patches/firebird/*.patch; do
    patch -d "$tree" -p1 -s < "$patch"
  done
  # MinGW's Windows headers are lower-case, as on a case-sensitive file system they must be.
  grep -rlE '#include *[<"](Security|WinSock2|Windows|Winsock2|Ws2tcpip|Wspiapi)\.h[>"]' "$tree/src" |
    xargs sed -i -E 's/(#include *[<"])(Security|WinSock2|Windows|Winsock2|Ws2tcpip|Wspiapi)\.h([>"])/\1\L\2\E.h\3/'
  cp -a "$libtommath/." "$tree/extern/libtommath"
  mkdir -p "$tree/extern/zlib" "$tree/extern/icu/include" "$work/include"
  cp /usr/include/zlib.h "/usr/include/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zconf.h" "$tree/extern/zlib/" 2>/dev/null ||
    cp /usr/include/zlib.h /usr/include/zconf.h "$tree/extern/zlib/"
  ln -sfn "$icu/include/unicode" "$tree/extern/icu/include/unicode"
  ln -sfn /usr/include/boost "$work/include/boost"
  # autoheader's template, turned into CMake's: values CMake finds are defined, paths and names
  # are strings (empty when CMake sets none), the rest stays undefined when CMake finds nothing.
  (cd "$tree" && mkdir -p builds/make.new/config && autoheader)
  sed -E -e 's/^#( *)undef (FB_PREFIX|FB_[A-Z]*DIR|FB_IPC_NAME|FB_LOGFILENAME|FB_SERVICE_NAME|SHRLIB_EXT)$/#\1define \2 "@\2@"/' \
         -e 's/^#( *)undef CASE_SENSITIVITY$/#\1define CASE_SENSITIVITY @CASE_SENSITIVITY@/' \
         -e 's/^#( *)undef ([A-Za-z0-9_]+)$/#\1cmakedefine \2 @\2@/' \
    "$tree/builds/make.new/config/config.h.in" > "$tree/src/include/gen/autoconfig.h.in"
  (cd "$tree/src" && m4 misc/ids.m > include/gen/ids.h)

  # Both compilers take gettimeofday's time zone argument, which CMake's probe misses.
  cmake -S "$tree" -B "$work/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-std=gnu++11 -w" -DCMAKE_C_FLAGS="-w" -DGETTIMEOFDAY_RETURNS_TIMEZONE=1
  ninja -C "$work/host" -j "$jobs" parse UpdateCloopInterfaces gpre_boot
  local generated
  mapfile -t generated < <(ninja -C "$work/host" -t targets all | grep -o '^[^:]*\.epp\.boot\.cpp:' | tr -d : | grep -v CMakeFiles)
  ninja -C "$work/host" -j "$jobs" "${generated[@]}"
  # gpre's second pass reads the engine's own databases, which only a full host engine makes;
  # its first pass, without them, writes the same code for these sources.
  local file
  for file in "${generated[@]}"; do
    [[ $file = /* ]] || file=$work/host/$file
    cp "$file" "${file%.boot.cpp}.master.cpp"
  done

  # The engine calls members through null pointers it then tests (`as<>()` on an absent node),
  # and fills memory before its pool's objects are built: the compiler must keep both, as
  # Firebird's own Linux build and Debian's tell it to.
  local engine_flags="-fno-delete-null-pointer-checks -fno-lifetime-dse -fno-strict-aliasing"
  cmake -S "$tree" -B "$work/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$windows_dir/toolchain.cmake" -DNATIVE_BUILD_DIR="$work/host" \
    -DICU_EXTRACT=true -DZLIB_EXTRACT=true -DGETTIMEOFDAY_RETURNS_TIMEZONE=1 \
    -DCMAKE_CXX_FLAGS="-DMINGW -DHAVE_CTIME_S -w -fpermissive -I$work/include $engine_flags" -DCMAKE_C_FLAGS="-DMINGW -w"
  ninja -C "$work/windows" -j "$jobs" yvalve engine12 intl

  local built=$work/windows/firebird
  mkdir -p "$prefix/plugins" "$prefix/intl" "$prefix/include"
  cp "$built/fbclient.dll" "$prefix/"
  # The name the program's plugins.conf gives the engine on both systems (libEngine12.so, .dll).
  cp "$built/plugins/Engine12.dll" "$prefix/plugins/libEngine12.dll"
  cp "$built/intl/fbintl.dll" "$prefix/intl/"
  cp "$tree/builds/install/misc/fbintl.conf" "$prefix/intl/"
  # The client's C header and the engine's messages, the same on both systems (Debian's
  # firebird-dev and libfbclient2 of the same version).
  cp /usr/include/ibase.h "$prefix/include/"
  cp "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/firebird/3.0/firebird.msg" "$prefix/"
}
