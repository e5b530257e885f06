# The dependency builds of the cross-builds: CMake projects configured for
# the target, built and installed into $prefix once each. Sourced by the
# cross-builds; the caller sets `deps` (the build folders and logs go to
# $deps/build), `prefix`, `jobs` and `configure`, the command that
# configures a CMake project for its target (the arguments that follow it
# are cmake's own: -S, -B, options).
#
#   built NAME                  whether NAME is installed already
#   mark_built NAME             says that it is
#   build_cmake_dep NAME SRC [OPTION...]   builds and installs SRC as NAME,
#                               logging to $deps/build/NAME.log; on a failure
#                               the log's end is shown and the script ends

built() { [ -f "$prefix/.built-$1" ]; }
mark_built() { touch "$prefix/.built-$1"; }

build_cmake_dep() {
  local name=$1 src=$2 log=$deps/build/$1.log
  shift 2
  rm -rf "$deps/build/$name"
  mkdir -p "$deps/build"
  "${configure[@]}" -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$log" 2>&1 ||
    { tail -n 40 "$log" >&2; exit 1; }
  mark_built "$name"
}
