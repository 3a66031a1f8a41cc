#!/usr/bin/env bash
# The format check passes a formatted C++ and QML file and fails each once it is
# disturbed, so a check that cannot fail is found out.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/good.cpp" <<'CPP'
int twice(int value)
{
    return value * 2;
}
CPP
printf 'int twice(int value) {\n  return value*2;\n}\n' >"$work/bad.cpp"
cat >"$work/Good.qml" <<'QML'
import QtQuick

Item {
    width: 10
}
QML
printf 'import QtQuick\nItem{\n  width:10}\n' >"$work/Bad.qml"
# Qt 6.4's qmlformat drops a pragma's value; the tree's formatter keeps it.
cat >"$work/Bound.qml" <<'QML'
pragma ComponentBehavior: Bound
import QtQuick

Item {
    id: outer
    Repeater {
        model: 2
        Item {
            width: outer.width
        }
    }
}
QML
expect() {
    local want=$1 file=$2
    if "$check" "$file" >/dev/null; then got=pass; else got=fail; fi
    if [[ $got != "$want" ]]; then
        echo "format check on $(basename "$file"): $got, expected $want"
        exit 1
    fi
}
expect pass "$work/good.cpp"
expect fail "$work/bad.cpp"
expect pass "$work/Good.qml"
expect fail "$work/Bad.qml"
expect pass "$work/Bound.qml"
cp "$work/Bound.qml" "$work/Reformatted.qml"
"$(dirname "$check")/qmlformat.sh" -i "$work/Reformatted.qml"
if ! cmp -s "$work/Bound.qml" "$work/Reformatted.qml"; then
    echo "formatting changed a formatted file with a pragma:"
    diff "$work/Bound.qml" "$work/Reformatted.qml" || true
    exit 1
fi
echo "format check: formatted files pass, disturbed ones fail"
