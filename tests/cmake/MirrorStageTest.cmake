# A stage that data/ has moved on from: a template renamed, a folder of samples gone, an exporter
# description removed beside the exporter programs. Mirroring leaves what data/ still has and what
# the programs put there, and takes the rest.

file(REMOVE_RECURSE "${WORK}")
set(stage "${WORK}/stage")
function(make_files)
    foreach(file IN LISTS ARGN)
        file(WRITE "${stage}/${file}" "${file}")
    endforeach()
endfunction()

make_files("templates/Branches/Oak twig.qtt" "templates/Branches/Old twig.qtt"
           "samples/Gone/Elm.qpm" "samples/Trees/Oak.qpm" "exporters/ObjOut"
           "exporters/ObjOut.qme" "exporters/Old.qme" "exporters/Kept by hand.qme")
file(MAKE_DIRECTORY "${stage}/samples/Empty/Deeper")
set(previous "templates/Branches/Old twig.qtt\nsamples/Trees/Oak.qpm\nexporters/ObjOut.qme\n"
             "exporters/Old.qme\n")
set(current "templates/Branches/Oak twig.qtt\nsamples/Trees/Oak.qpm\nexporters/ObjOut.qme\n")
file(WRITE "${WORK}/manifest.txt.previous" ${previous})
file(WRITE "${WORK}/manifest.txt" ${current})

execute_process(COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DMANIFEST=${WORK}/manifest.txt
                        "-DOWNED=templates;samples" -P ${SCRIPT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The script failed: ${result}")
endif()

file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")
list(SORT left)
set(expected "exporters" "exporters/Kept by hand.qme" "exporters/ObjOut" "exporters/ObjOut.qme"
             "samples" "samples/Trees" "samples/Trees/Oak.qpm" "templates" "templates/Branches"
             "templates/Branches/Oak twig.qtt")
if(NOT left STREQUAL expected)
    message(FATAL_ERROR "The stage holds\n  ${left}\nwhere it should hold\n  ${expected}")
endif()

file(READ "${WORK}/manifest.txt.previous" remembered)
if(NOT remembered STREQUAL current)
    message(FATAL_ERROR "The manifest is not remembered for the next time")
endif()
