# Run by CTest: a tree configured as a user or a packager does it (no options) only warns, so
# a new warning of an untried compiler cannot break their build; the project's own builds
# (TESSELLON_WERROR=ON, as the scripts and CI configure) stop on every warning.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DCXX=<compiler>
#         -DGENERATOR=<generator> -P CheckWarningFlags.cmake
set(faults "")
foreach(werror OFF ON)
  set(dir ${WORK_DIR}/werror-${werror})
  file(REMOVE_RECURSE ${dir})
  set(options -DCMAKE_BUILD_TYPE=Release -DTESSELLON_BENCH=OFF)
  if(werror)
    list(APPEND options -DTESSELLON_WERROR=ON)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX} ${options}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring with ${options} failed:\n${errors}")
  endif()
  file(READ ${dir}/compile_commands.json commands)
  string(REGEX MATCH "-Werror[ \"]" found "${commands}")
  if(werror AND NOT found)
    string(APPEND faults "TESSELLON_WERROR=ON does not compile with -Werror\n")
  elseif(NOT werror AND found)
    string(APPEND faults "a build without options compiles with -Werror\n")
  endif()
  file(REMOVE_RECURSE ${dir})
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
