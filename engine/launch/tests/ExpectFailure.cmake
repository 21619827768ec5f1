# A CTest check that the executable refuses something: runs PROGRAM with ARGS (a ;-list) and
# passes when it exits with a code other than 0 (EXIT_CODE, when given) and its output (standard
# output and error together) matches EXPECT.
#
# With DAMAGED_PACKAGE, the program runs from a scratch folder WORK_DIR instead, beside a
# Content/Paks/ that holds a copy of that package with its last bytes cut off, so the launch
# finds the damaged package where it looks for packages.
#   cmake -DPROGRAM=... -DARGS=... -DEXPECT=... [-DEXIT_CODE=2] [-DDAMAGED_PACKAGE=... -DWORK_DIR=...] -P ExpectFailure.cmake
foreach(required PROGRAM EXPECT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ExpectFailure.cmake: ${required} is not set")
  endif()
endforeach()

set(program "${PROGRAM}")
if(DEFINED DAMAGED_PACKAGE)
  if(NOT DEFINED WORK_DIR)
    message(FATAL_ERROR "ExpectFailure.cmake: DAMAGED_PACKAGE needs WORK_DIR")
  endif()
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}/Content/Paks")
  get_filename_component(name "${PROGRAM}" NAME)
  # A hard link, so the program's own path is the scratch folder's.
  file(CREATE_LINK "${PROGRAM}" "${WORK_DIR}/${name}" COPY_ON_ERROR)
  get_filename_component(package_name "${DAMAGED_PACKAGE}" NAME)
  set(damaged "${WORK_DIR}/Content/Paks/${package_name}")
  file(COPY_FILE "${DAMAGED_PACKAGE}" "${damaged}")
  execute_process(COMMAND truncate --size=-7 "${damaged}" RESULT_VARIABLE truncated)
  if(NOT truncated EQUAL 0)
    message(FATAL_ERROR "ExpectFailure.cmake: cannot truncate ${damaged}")
  endif()
  set(program "${WORK_DIR}/${name}")
endif()

execute_process(COMMAND "${program}" ${ARGS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "expected a failure, but the program exited with 0")
endif()
if(DEFINED EXIT_CODE AND NOT result EQUAL EXIT_CODE)
  message(FATAL_ERROR "expected exit code ${EXIT_CODE}, got ${result}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match: ${EXPECT}")
endif()
if(DEFINED DAMAGED_PACKAGE)
  file(REMOVE_RECURSE "${WORK_DIR}")
endif()
