#!/usr/bin/env bash
# The list of CI's steps in docs/building.md against .ci/run itself: every command the list names
# in backticks runs in the script, in the list's order, and every script, tool and preset the
# script runs is named in the list.
#   CiSteps.sh SOURCE-DIR
set -euo pipefail
cd "${1:?usage: CiSteps.sh SOURCE-DIR}"
# The numbered list under "## CI", and the script without its comments.
steps=$(awk '/^## CI$/ { ci = 1; next } ci && /^## / { exit } ci && /^([0-9]+\.|   )/' docs/building.md)
script=$(sed -e 's/^[[:space:]]*#.*//' -e 's/[[:space:]]#[[:space:]].*//' .ci/run)
[ -n "$steps" ] || { echo "docs/building.md has no numbered list of CI steps"; exit 1; }
failed=0

# The list's commands: backticked spans that run something.
last=0
while IFS= read -r command; do
    line=$(grep -n -F -- "$command" <<<"$script" | cut -d: -f1 | awk -v last="$last" '$1 >= last' | head -n 1)
    if [ -z "$line" ]; then
        echo "docs/building.md names \`$command\`, which .ci/run does not run after line $last"
        failed=1
    else
        last=$line
    fi
done < <(grep -o '`[^`]*`' <<<"$steps" | tr -d '`' | grep -E '^(\./|tools/|bench/|ctest |cmake --)')

# What the script runs: its scripts and tools by name, and its presets.
names=$(grep -o '`[^`]*`' <<<"$steps" | tr -d '`')
while IFS= read -r run; do
    grep -q -F -- "$run" <<<"$names" || { echo ".ci/run runs $run, which docs/building.md's steps do not name"; failed=1; }
done < <(grep -o -E '(^|[^/[:alnum:]])(\./run-[a-z]+|tools/[a-z-]+|bench/run)' <<<"$script" |
             sed 's/^[^.tb]//' | sort -u)
while IFS= read -r preset; do
    grep -q -x -F -e "$preset" <<<"$names" || grep -q -E -- "--preset $preset( |$)" <<<"$names" ||
        { echo ".ci/run uses the preset $preset, which docs/building.md's steps do not name"; failed=1; }
done < <(grep -o -E -- '--preset [a-z]+' <<<"$script" | cut -d' ' -f2 | sort -u)
exit "$failed"
