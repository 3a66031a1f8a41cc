#!/usr/bin/env bash
# qmlformat with the tree's settings (.qmlformat.ini), printing the formatted file, or
# rewriting it with -i. Qt 6.4's qmlformat writes "pragma ComponentBehavior: Bound" as
# "pragma ComponentBehavior", which unbinds every component of the file; the file's own
# pragma lines are put back.
set -euo pipefail
qmlformat=${QMLFORMAT:-/usr/lib/qt6/bin/qmlformat}
inplace=0
if [[ ${1:-} == -i ]]; then
    inplace=1
    shift
fi
for f in "$@"; do
    out=$("$qmlformat" "$f")
    # Each pragma line qmlformat shortened gets back the file's own line for that pragma.
    while IFS= read -r line; do
        name=${line#pragma }
        name=${name%%:*}
        out=$(printf '%s\n' "$out" | awk -v name="$name" -v full="$line" \
            '$0 == "pragma " name { print full; next } { print }')
    done < <(grep -E '^pragma [A-Za-z]+:' "$f" || true)
    if ((inplace)); then
        printf '%s\n' "$out" >"$f"
    else
        printf '%s\n' "$out"
    fi
done
