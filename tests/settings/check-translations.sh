#!/bin/sh
# Every text the program passes through Tr() or TrNoop() has a German
# translation, and no window code sets a caption from a literal that bypasses
# Tr(). Run from the source folder; prints what is missing.
set -eu
src=${1:-.}
cd "$src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find src -name '*.cpp' -o -name '*.h' | sort > "$tmp/sources.txt"
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrNoop --keyword=UpdateTr --keyword=UpdateTrNoop --keyword=DownloadText \
  --files-from="$tmp/sources.txt" -o "$tmp/default.pot" 2>/dev/null
status=0
for po in resources/locale/*.po; do
  msgmerge --quiet --no-fuzzy-matching "$po" "$tmp/default.pot" -o "$tmp/merged.po" 2>/dev/null
  # (Each message shows with its first two lines.)
  missing=$(msgattrib --untranslated --no-obsolete "$tmp/merged.po" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$tmp/merged.po" | grep -c '^msgid ' || true)
  # The header entry counts once in each list.
  if [ "$missing" -gt 1 ] || [ "$fuzzy" -gt 1 ]; then
    echo "$po: texts without a translation:"
    msgattrib --untranslated --no-obsolete "$tmp/merged.po" | grep -A1 '^msgid ' | sed 1,2d || true
    msgattrib --only-fuzzy --no-obsolete "$tmp/merged.po" | grep -A1 '^msgid ' | sed 1,2d || true
    status=1
  fi
done
# Captions set from a literal in window code never reach the catalogue.
literal=$(grep -rnE '(setText|setWindowTitle|setToolTip|setTitle|setTabText|addTab|setPlaceholderText|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox)\((QStringLiteral\(|QLatin1String\(|")[^)]*[A-Za-z]{2}' \
  src/*/ui src/mainwindow/app 2>/dev/null | grep -v 'Tr(' || true)
if [ -n "$literal" ]; then
  echo "captions set from literals, not through Tr():"
  echo "$literal"
  status=1
fi
exit $status
