#!/bin/bash
# Prepares the embedded default on a first start: when no settings file lies beside the program yet, a demo
# project over the two demo databases (made by the build in the program folder's "demo") and a settings file
# whose "LastProject" names it. A settings file that exists is never touched.
# Usage: scripts/demo.sh PROGRAM_FOLDER [SETTINGS_FILE_NAME]
set -eu
bin=$(cd "$1" && pwd)
settings="$bin/${2:-EditNorvane.ini}"
[ -e "$settings" ] && exit 0
src=$(cd "$(dirname "$0")/.." && pwd)
project="$bin/demo/demo.prj"
for f in "$bin/empty.prj" "$bin/demo/OldDemo.db" "$bin/demo/NewDemo.db"; do
  [ -f "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done
cp "$bin/empty.prj" "$project.partial"
chmod u+w "$project.partial"
sqlite3 -batch "$project.partial" ".read $src/editor/demo/demo_project.sql"
mv -f "$project.partial" "$project"
# Named relative to the program folder, so that the settings still find it once the folder is installed elsewhere.
printf '[EdMain]\nLastProject=demo/demo.prj\n' > "$settings"
echo "Prepared the demo project $project"
