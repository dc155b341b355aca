# Sourced by the scripts that build one target and then run it.

# Configures the preset and builds the target. Everything it writes goes to standard
# error, so standard output is left to the program run afterwards. The configure step is
# shown only when it fails; the build shows its progress, and the compiler's errors when
# it fails.
build_target() {
  local preset=$1 target=$2 log
  log=$(mktemp)
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Configuring the $preset build failed." >&2
    return 1
  fi
  rm -f "$log"
  echo "Building $target (build/$preset)..." >&2
  if ! cmake --build --preset "$preset" --target "$target" >&2; then
    echo "Building $target failed; the compiler's errors are above." >&2
    return 1
  fi
}
