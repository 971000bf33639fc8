# The outline faces the kit's fonts are rendered from: DejaVu Sans and Sans
# Bold, found through fontconfig when the build is configured.
function(zel_find_face var pattern style_wanted)
  find_program(ZEL_FC_MATCH fc-match)
  if(NOT ZEL_FC_MATCH)
    message(FATAL_ERROR "fc-match (fontconfig) is missing: run scripts/setup")
  endif()
  execute_process(COMMAND ${ZEL_FC_MATCH} -f "%{family}|%{style}|%{file}" "${pattern}"
                  OUTPUT_VARIABLE found RESULT_VARIABLE rc)
  string(REPLACE "|" ";" parts "${found}")
  list(LENGTH parts n)
  if(NOT rc EQUAL 0 OR NOT n EQUAL 3)
    message(FATAL_ERROR "fontconfig finds no face for '${pattern}': run scripts/setup")
  endif()
  list(GET parts 0 family)
  list(GET parts 1 style)
  list(GET parts 2 file)
  # fc-match answers its nearest face when the one asked for is missing.
  if(NOT family MATCHES "(^|,)DejaVu Sans(,|$)" OR NOT style MATCHES "(^|,)${style_wanted}(,|$)" OR NOT EXISTS "${file}")
    message(FATAL_ERROR "fontconfig offers '${family} ${style}' for '${pattern}', not DejaVu Sans: run scripts/setup")
  endif()
  set(${var} "${file}" PARENT_SCOPE)
  message(STATUS "Font face for '${pattern}': ${file}")
endfunction()

zel_find_face(ZEL_FACE_REGULAR "DejaVu Sans:style=Book" Book)
zel_find_face(ZEL_FACE_BOLD "DejaVu Sans:style=Bold" Bold)
