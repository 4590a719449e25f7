# Qt's base modules for Windows: Core, Gui, Widgets, PrintSupport, Test and the windows platform
# plugin, with its own copies of zlib, libpng, libjpeg, FreeType, HarfBuzz and PCRE2 built in, so
# that the program folder carries no other library. FreeType draws the text, as on Linux.
# Sourced by scripts/windows: builds into $prefix from the unpacked source in $source.
qt_package=qt6-base

build_qt() {
  local source=$1 work=$2 prefix=$3
  local patch
  for patch in "$windows_dir"/patches/qt/*.patch; do
    patch -d "$source" -p1 -s < "$patch"
  done
  cmake -S "$source" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$windows_dir/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DINPUT_openssl=no
  cmake --build "$work" -j "$jobs"
  cmake --install "$work"
}
