# SPDX-License-Identifier: MIT
#
# Whether a console shows what a page's screen block shows: the BLOCK-th
# ```text block of the page (the first file), line by line and in order,
# among the console's lines (the second file). On the page a line "..."
# stands for any lines and "..." within a line for any text; a line that
# asks for a key is left out, since the tests' PC reads none. Prints the
# first page line the console does not show, and fails.
#   awk -v block=N -f page-screen.awk PAGE CONSOLE
FNR == 1 { file++ }
file == 1 {
  if ($0 == "```text") { blocks++; inside = blocks == block; next }
  if ($0 ~ /^```/) { inside = 0; next }
  if (inside && $0 !~ /^Press a key/) page[++lines] = $0
  next
}
{
  gsub(/\r/, "")
  sub(/[ ]+$/, "")
  console[++shown] = $0
}
function pattern(line,    out, i, c) {
  out = ""
  for (i = 1; i <= length(line); i++) {
    if (substr(line, i, 3) == "...") { out = out ".*"; i += 2; continue }
    c = substr(line, i, 1)
    out = out (index("\\^$.[]|()*+?{}/", c) ? "\\" c : c)
  }
  return "^" out "$"
}
END {
  at = 1
  gap = 1  # the firmware, grub and the kernel print first
  for (i = 1; i <= lines; i++) {
    if (page[i] == "...") { gap = 1; continue }
    want = pattern(page[i])
    while (at <= shown && console[at] !~ want) {
      if (!gap) break
      at++
    }
    if (at > shown || console[at] !~ want) {
      print "the console does not show the page's line \"" page[i] "\" there"
      exit 1
    }
    at++
    gap = 0
  }
}
