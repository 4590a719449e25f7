# ICU for the Firebird engine's UNICODE collations and character sets. A cross build runs ICU's
# own tools to package its data, so a host build of the same source comes first.
icu_package=icu

build_icu() {
  local source=$1 work=$2 prefix=$3
  local options=(--disable-tests --disable-samples --disable-extras --disable-layoutex)
  mkdir -p "$work/host" "$work/windows"
  (cd "$work/host" && "$source/source/configure" "${options[@]}" && make -j "$jobs")
  (cd "$work/windows" &&
    "$source/source/configure" "${options[@]}" --host=x86_64-w64-mingw32 \
      --with-cross-build="$work/host" --prefix="$prefix" --enable-shared --disable-static \
      CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix &&
    make -j "$jobs" && make install)
}
