#!/bin/sh
# Doxygen's input filter for the reference: each public header becomes a group (a page) of
# its own, titled by the path a program includes it by and described by the header's head
# comment, so that every entry on the page says which header to include. The group is
# opened inside the header's namespace (a namespace opened inside a group takes its members
# out of it) and described after the last line, so every line keeps its number.
#   header_group.sh INCLUDE_ROOT HEADER
root="$1"
file="$2"
case "$file" in
  *.h) ;;
  *) cat "$file"; exit 0 ;;
esac
name="${file#"$root"/}"
id="header_$(printf '%s' "$name" | tr -c 'A-Za-z0-9' '_')"
awk -v id="$id" '
  opening && /^\{/ { print $0 " /** @addtogroup " id " */ /** @{ */"; opening = 0; next }
  /^namespace [A-Za-z_]+$/ { opening = 1 }
  /^\} \/\/ namespace/ { print "/** @} */ " $0; next }
  { print }
' "$file"
printf '/** @defgroup %s %s\n' "$id" "$name"
# The head comment (the leading // lines, without their slashes), the brief of the header's
# line in the list of pages; then the include, for the entries that say none of their own
# (inline functions).
sed -n '/^\/\//!q; s|^// \{0,1\}||p' "$file"
printf '\n`#include <%s>`\n*/\n' "$name"
