#!/usr/bin/env bash
# Lints every QML file of the application with the types of its QML modules; any warning
# fails. Usage: qmllint.sh QMLLINT QT_QML_DIR BUILD_DIR SOURCE_DIR
set -euo pipefail
qmllint=$1 qtqml=$2 build=$3 source=$4

mapfile -t files < <(find "$source/pages" "$source/components" "$source/platform" -name '*.qml' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no QML files found under $source" >&2; exit 1; }

# Each module's resource files map its sources to their qrc paths, where its qmldir is.
resources=()
while IFS= read -r qrc; do resources+=(--resource "$qrc"); done < <(find "$build" -path '*/.rcc/*.qrc' | sort)

status=0
output=$("$qmllint" -I "$build/qml" -I "$qtqml" "${resources[@]}" "${files[@]}" 2>&1) || status=$?
if [ $status -ne 0 ] || [ -n "$output" ]; then
  printf '%s\n' "$output"
  echo "qmllint: warnings in the QML above (status $status)" >&2
  exit 1
fi
echo "qmllint: ${#files[@]} files clean"
