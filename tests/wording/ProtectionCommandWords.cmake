# SPDX-License-Identifier: MIT
#
# The one description of the second command sequence, which changes what a
# chip protects: every place a user reads about it gives these words, so that
# none says less (or other) than the rest.
#   cmake -DPROGRAM=<quorvin-probe> -DGROFF=<groff> -DSOURCE=<source>
#         -P ProtectionCommandWords.cmake
include("${CMAKE_CURRENT_LIST_DIR}/SameWords.cmake")
set(words "The second command sequence sends the chip 0x80 and then 0x40, each after \
the unlock cycles. What that does depends on the chip, and its datasheet says: on many \
chips it changes a block's protection. The simulated chip locks its top block. Compare \
line #2 with line #3 to see what changed; this tool never undoes it.")

check_words_in_pages(README.md packaging/windows/README.txt)
check_words_in_help()
check_words_in_manual_pages(quorvin-probe.1 quorvin-trace.1)
fail_where_the_words_are_missing("describe the second command sequence")
