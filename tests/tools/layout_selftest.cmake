# The layout check must refuse a source out of layout: a line laid out as .clang-format lays it
# passes the check that the same line squeezed fails. The sample lives in the build tree.
set(sample "${BUILD}/layout_sample.cpp")
foreach(case "good" "bad")
  if(case STREQUAL "good")
    file(WRITE "${sample}" "int main() { return 0; }\n")
  else()
    file(WRITE "${sample}" "int  main( ){return 0;}\n")
  endif()
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file:${SOURCE}/.clang-format "${sample}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${sample}")
  if(case STREQUAL "good" AND NOT result EQUAL 0)
    message(FATAL_ERROR "The layout check refused a source in layout")
  elseif(case STREQUAL "bad" AND result EQUAL 0)
    message(FATAL_ERROR "The layout check passed a source out of layout")
  endif()
endforeach()
