#!/usr/bin/env bash
# Screenshots of the Qt windows on a virtual display (Xvfb), for a look by eye: OUT/main.png (the
# main window with the sample logo), OUT/refused.png (the warning of a refused picture over the
# window, the logo still shown), OUT/tab-focus.png (the focus on a radio button reached by Tab),
# OUT/halftone-METHOD.png (a photo-like scene in each halftone method), OUT/negative.png (a white
# logo on a transparent background under "Негатив"), OUT/write.png (the write dialog),
# OUT/write-failed.png (the message of a write into a silent simulated register, naming its
# journal), OUT/write-line-lost.png (a register that hangs up part of the way), and the main window,
# the About box, the write dialog and the Z-report question in each language (OUT/main-LANG.png,
# about-LANG.png, write-LANG.png, question-LANG.png; LANG: ru, uk, en), at Qt's scale
# factor SCALE (1 for 96 DPI, 2 for
# 192 DPI; the pictures are in device pixels). The windows remember their choices in OUT/settings
# (never in the user's own): a run of velior_screenshots_qt --write with XDG_CONFIG_HOME=OUT/settings
# before shows them as a restart after that write does.
#   tests/app/screenshots.sh BUILD OUT_FOLDER [SCALE]
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
source_dir=$(realpath "$(dirname "$0")/../..")
XDG_CONFIG_HOME=$out/settings QT_SCALE_FACTOR=${3:-1} QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2048x1536x24" \
  "$build/tests/app/velior_screenshots_qt" "$source_dir/res/sample-logo.png" "$out" </dev/null
