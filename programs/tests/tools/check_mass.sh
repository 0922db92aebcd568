#!/bin/sh
# The mass properties of the dump program measured again from its meshes by
# numpy.
#   check_mass.sh DUMP_EXE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
rm -f mass.txt
"$QUORLIN_WINE_ENV" run "$QUORLIN_WINE_DIR" "$1" mass.txt
if ! /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
  echo "numpy for /usr/bin/python3 is missing (Debian package python3-numpy): run tools/setup.sh" >&2
  exit 1
fi
/usr/bin/python3 "$here/check_mass.py" mass.txt
