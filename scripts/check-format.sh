#!/usr/bin/env bash
# Fails when a C++ or QML file differs from what clang-format (.clang-format) and
# qmlformat (.qmlformat.ini, through scripts/qmlformat.sh) make of it, and names each
# such file. With files as arguments it checks those; without, every C++ and QML file
# that git tracks. To format a file instead: clang-format -i FILE, or
# scripts/qmlformat.sh -i FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (Debian package clang-format)"
    exit 1
fi
if (($#)); then
    files=("$@")
else
    cd "$root"
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.qml')
fi
bad=0
for f in "${files[@]}"; do
    case "$f" in
    *.qml)
        # qmlformat reads its settings from the nearest .qmlformat.ini above the file.
        if ! "$root/scripts/qmlformat.sh" "$f" | cmp -s - "$f"; then
            echo "not formatted (scripts/qmlformat.sh -i $f)"
            bad=1
        fi
        ;;
    *)
        if ! clang-format --style="file:$root/.clang-format" --dry-run --Werror "$f" 2>/dev/null; then
            echo "not formatted (clang-format -i $f)"
            bad=1
        fi
        ;;
    esac
done
exit $bad
