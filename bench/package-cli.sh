#!/usr/bin/env bash
# Times the command-line peers on the corpora bench_zip leaves in the temporary folder
# (run bench_zip first): listing and extracting with unzip and Python, packing with zip and
# Python. Prints seconds per job.
set -euo pipefail
tmp=${TMPDIR:-/tmp}
lookup=$tmp/bench_lookup.zip corpus=$tmp/bench_corpus out=$tmp/bench_cli_out
time_it() {
  local label=$1; shift
  local start end
  start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
  printf '%-28s %8.3f s\n' "$label" "$(echo "$end - $start" | bc)"
}
time_it "list P10k: unzip -Z1" unzip -Z1 "$lookup"
time_it "list P10k: python namelist" python3 -c "import zipfile,sys; zipfile.ZipFile(sys.argv[1]).namelist()" "$lookup"
rm -f "$tmp/bench_cli.zip"
time_it "create 50MB: zip -qr -6" bash -c "cd '$corpus' && zip -qr -6 '$tmp/bench_cli.zip' ."
time_it "create 50MB: python" python3 -c "
import zipfile,os,sys
with zipfile.ZipFile(sys.argv[2],'w',zipfile.ZIP_DEFLATED) as z:
  for d,_,fs in os.walk(sys.argv[1]):
    for f in fs: p=os.path.join(d,f); z.write(p,os.path.relpath(p,sys.argv[1]))" "$corpus" "$tmp/bench_cli_py.zip"
rm -rf "$out"
time_it "extract 50MB: unzip -qo" unzip -qo "$tmp/bench_cli.zip" -d "$out"
time_it "extract 50MB: python" python3 -c "import zipfile,sys; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])" "$tmp/bench_cli.zip" "$out"
