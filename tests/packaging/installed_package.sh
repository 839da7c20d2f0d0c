# Sourced by the package tests: their work folder and failure, and the package installed as
# a developer gets it.
#   package_test_begin NAME   a work folder, $work, removed at the end; fail MESSAGE then
#   ends the test with "NAME: MESSAGE".
package_test_begin() {
  package_test_name="$1"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}
fail() { echo "$package_test_name: $*" >&2; exit 1; }

#   install_moved COMPONENT...   the build ($build) installed into a DESTDIR under
#   /opt/glyfkeep, component by component ("" for the default ones), then moved to
#   $work/moved, so that every path in it must follow; $prefix names it.
install_moved() {
  local component
  for component in "$@"; do
    DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/glyfkeep \
      ${component:+--component "$component"} >>"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
  done
  mv "$work/dest/opt/glyfkeep" "$work/moved"
  prefix="$work/moved"
}
