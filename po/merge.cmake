# Brings every language's file up to date with po/zumbrel.pot (run by the
# pot target); new texts arrive untranslated, changed ones fuzzy.
file(STRINGS ${PO_DIR}/LINGUAS languages REGEX "^[^#]")
string(REPLACE " " ";" languages "${languages}")
foreach(lang ${languages})
  if(EXISTS ${PO_DIR}/${lang}.po)
    execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-wrap ${PO_DIR}/${lang}.po ${PO_DIR}/zumbrel.pot
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "msgmerge failed for ${lang}")
    endif()
  endif()
endforeach()
