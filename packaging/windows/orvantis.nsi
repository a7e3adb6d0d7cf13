OutFile "${OUTFILE}"
Section
SectionEnd
