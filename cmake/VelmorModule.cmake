# Helpers shared by every engine and game module.
#
# velmor_module(<Target> [DEPS <targets>...] [GAME] [FIRST <source>])
#   One module = one library target built from <dir>/private/*.cpp with <dir>/public as its include path.
#   Game and plug-in modules (GAME) are object libraries, so their static registrants are always linked.
# velmor_test(<Target> [DEPS <targets>...])
#   A GoogleTest program built from <dir>/tests/*.cpp, registered with CTest.

# -Werror holds for the g++ builds; the clang fuzz build reports clang's extra warnings without failing.
if(VELMOR_FUZZ)
  set(VELMOR_WARNINGS -Wall -Wextra)
else()
  set(VELMOR_WARNINGS -Wall -Wextra -Werror)
endif()

if(VELMOR_SANITIZE)
  set(VELMOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${VELMOR_SANITIZE_FLAGS})
  add_link_options(${VELMOR_SANITIZE_FLAGS})
endif()

function(velmor_module target)
  cmake_parse_arguments(ARG "GAME" "FIRST" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/private/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(ARG_FIRST)
    # Static initializers run in link order: FIRST's run before the others'.
    set(first ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FIRST})
    list(REMOVE_ITEM sources ${first})
    list(PREPEND sources ${first})
  endif()
  if(NOT sources)
    # Header-only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/public)
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  if(ARG_GAME)
    add_library(${target} OBJECT ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/public
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/private)
  target_compile_options(${target} PRIVATE ${VELMOR_WARNINGS})
  string(TOUPPER ${target} upper)
  target_compile_definitions(${target} PUBLIC ${upper}_API=)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

function(velmor_test target)
  if(NOT VELMOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${VELMOR_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endfunction()
