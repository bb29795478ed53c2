# Runs zevo-json on small inputs and compares its output and exit status.
function(check mode type input expected_rc expected_out)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/zevo_json_input.json" "${input}")
    execute_process(COMMAND "${TOOL}" ${mode} ${type} "${CMAKE_CURRENT_BINARY_DIR}/zevo_json_input.json"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    if(NOT rc EQUAL expected_rc OR NOT out STREQUAL "${expected_out}\n")
        message(FATAL_ERROR "zevo-json ${mode} ${type} '${input}': exit ${rc}, output '${out}'")
    endif()
endfunction()

check(read Chord "{\"ctrl\":true}" 1 "missing field `alt` at line 1 column 13")
check(read Chord "[true,false,true,65]" 0 "{\n  \"ctrl\": true,\n  \"alt\": false,\n  \"shift\": true,\n  \"vk\": 65\n}")
check(value Chord "{\"ctrl\":true}" 1 "missing field `alt`")
check(value Chord "{\"ctrl\":" 1 "EOF while parsing a value at line 1 column 8")
check(read JsonValue "{\"b\":1,\"a\":[]}" 0 "{\n  \"a\": [],\n  \"b\": 1\n}")
check(value JsonValue "[1,]" 1 "trailing comma at line 1 column 4")
check(read Feed "{\"url\":\"u\",\"type\":\"Page\"}" 0 "{\n  \"type\": \"Page\",\n  \"url\": \"u\",\n  \"zoom\": \"In\",\n  \"note\": null\n}")
check(read SplitScreen "{\"first\":{\"rect\":[0,0,1,1]}}" 0 "{\n  \"slots\": [],\n  \"backdrop\": {\n    \"r\": 0,\n    \"g\": 0,\n    \"b\": 0\n  }\n}")
check(value Slot "[null]" 1 "invalid length 1, expected struct Slot with 6 elements")
