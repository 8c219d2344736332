#!/usr/bin/env bash
# No two tracked paths may differ only in case: a checkout on a file system that ignores case
# (Windows', macOS's) would write one over the other. Outside a git checkout (a source package)
# there is nothing to compare, and the test says it skips.
#   CaseClash.sh SOURCE-DIR
set -euo pipefail
cd "${1:?usage: CaseClash.sh SOURCE-DIR}"
top=$(git rev-parse --show-toplevel 2>/dev/null) || { echo "not a git checkout: skipped"; exit 77; }
[ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ] || { echo "not the checkout's top: skipped"; exit 77; }
clashes=$(git ls-files | sort -f | uniq -di)
if [ -n "$clashes" ]; then
    echo "tracked paths that differ only in case from another:"
    echo "$clashes"
    exit 1
fi
