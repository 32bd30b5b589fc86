# SPDX-License-Identifier: MIT
#
# What the program does with an option it does not take, as its help and its
# manual page say it: the same words, so that neither reads as if such an
# option were ignored.
#   cmake -DPROGRAM=<quorvin-probe> -DGROFF=<groff> -DSOURCE=<source>
#         -P OptionWords.cmake
include("${CMAKE_CURRENT_LIST_DIR}/SameWords.cmake")
set(words "The program takes no other option: any other argument that starts with - \
(- and -- on their own among them) stops it before it loads the library, wherever it \
stands (before --help or after it), with one line on standard error and exit status 2. \
Any other argument is ignored.")

check_words_in_help()
check_words_in_manual_pages(quorvin-probe.1)
fail_where_the_words_are_missing("say what an option the program does not take does")
