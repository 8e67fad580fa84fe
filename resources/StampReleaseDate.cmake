# cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT_DIR=... -DFILES=in1,in2 -P StampReleaseDate.cmake
# Writes each input file (relative to SOURCE_DIR/resources) into OUTPUT_DIR with @PROJECT_VERSION@,
# @RELEASE_DATE@ (2026-12-13) and @RELEASE_MONTH@ (December 2026) filled in. The date is that of
# SOURCE_DATE_EPOCH when it is set, else of the last commit, so a package built twice from one
# commit is the same; a source without history takes the day of the build. Run at every build;
# a file is rewritten only when its text changes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commit_time
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE git_status)
  if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    # string(TIMESTAMP) reads SOURCE_DATE_EPOCH.
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  endif()
endif()
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP RELEASE_MONTH "%B %Y" UTC)
set(PROJECT_VERSION "${VERSION}")

string(REPLACE "," ";" files "${FILES}")
foreach(file IN LISTS files)
  configure_file("${SOURCE_DIR}/resources/${file}" "${OUTPUT_DIR}/${file}" @ONLY)
endforeach()
