# Builds the event's database from kavel.sql: cmake -P build_database.cmake with
#   SQL       the UTF-8 script (schema and data)
#   DATABASE  the database file to make
#   WORK_DIR  a folder of the build tree for the half-built file and the engine's lock files
#   ISQL, GFIX, ICONV  the tools
#   INDEX_WORDS  optional: the tool that writes the free search's index (index-words)
# The database is built under a temporary name and moved into place only once it is complete
# and read-only, so a failed build never leaves a half database behind.

foreach(variable SQL DATABASE WORK_DIR ISQL GFIX ICONV)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_database.cmake needs -D${variable}=...")
  endif()
endforeach()

# The default lock folder, /tmp/firebird, belongs to whoever made it first.
set(ENV{FIREBIRD_LOCK} "${WORK_DIR}/firebird-lock")
file(MAKE_DIRECTORY "$ENV{FIREBIRD_LOCK}")

get_filename_component(name "${DATABASE}" NAME)
set(partial "${WORK_DIR}/${name}.partial")
set(header "${WORK_DIR}/create_database.sql")
set(script "${WORK_DIR}/${name}.cp1252.sql")
file(REMOVE "${partial}")

string(REPLACE "'" "''" quoted_path "${partial}")
file(WRITE "${header}"
  "SET SQL DIALECT 3;\n"
  "SET NAMES WIN1252;\n"
  "CREATE DATABASE '${quoted_path}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n")

function(fail what output)
  file(REMOVE "${partial}" "${script}")
  message(FATAL_ERROR "${what}:\n${output}")
endfunction()

# isql-fb reads its standard input through a line editor that drops the bytes that are not
# valid in the locale's encoding (every accented letter of Windows-1252 under a UTF-8 locale),
# so the converted script goes to a file and isql-fb reads it with -input.
execute_process(
  COMMAND "${ICONV}" -f UTF-8 -t CP1252 "${header}" "${SQL}"
  OUTPUT_FILE "${script}"
  RESULT_VARIABLE result
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("Converting ${SQL} to Windows-1252 failed" "${output}")
endif()

execute_process(
  COMMAND "${ISQL}" -quiet -bail -input "${script}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(REMOVE "${script}")
if(NOT result EQUAL 0)
  fail("Building ${name} from ${SQL} failed" "${output}")
endif()

if(DEFINED INDEX_WORDS)
  set(index_script "${WORK_DIR}/${name}.index.sql")
  execute_process(
    COMMAND "${INDEX_WORDS}" "${partial}"
    OUTPUT_FILE "${index_script}"
    RESULT_VARIABLE result
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("Indexing the words of ${name} failed" "${output}")
  endif()
  execute_process(
    COMMAND "${ISQL}" -quiet -bail -user SYSDBA -input "${index_script}" "${partial}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  file(REMOVE "${index_script}")
  if(NOT result EQUAL 0)
    fail("Adding the word index to ${name} failed" "${output}")
  endif()
endif()

execute_process(
  COMMAND "${GFIX}" -mode read_only -user SYSDBA "${partial}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("Marking ${name} read-only failed" "${output}")
endif()

# The engine creates the file for its owner and group only; visitors of an installed program
# folder must be able to read it.
file(CHMOD "${partial}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME "${partial}" "${DATABASE}")
