# Names, variables and paths stay whole on a line. groff's man macros hyphenate by their
# register HY whatever the page set before its title, so HY is 0 before ".TH". Hyphens in
# option names and paths are no places to break either: "\-" keeps "--only-changed" and
# "quillet-addressbook.service" whole. Request lines stay as they are.
/^\.TH /i .nr HY 0
/^\./!{
s/--\([A-Za-z]\)/\\-\\-\1/g
s/\([A-Za-z0-9_]\)-\([A-Za-z]\)/\1\\-\2/g
s/\([A-Za-z0-9_]\)-\([A-Za-z]\)/\1\\-\2/g
}
