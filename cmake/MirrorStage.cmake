# Removes from the stage the data files that are no longer in data/, so that a file renamed or
# deleted there does not live on beside the programs.
#
#   STAGE     the stage folder
#   MANIFEST  the files staged from data/, one a line, relative to the stage
#   OWNED     the folders that only data/ is staged into: anything in them that is not in the
#             manifest goes, and so do the folders left empty
#
# In the other folders, which programs are also staged into, only what the previous manifest held
# and the current one does not is removed.

file(STRINGS "${MANIFEST}" current)
set(previous_manifest "${MANIFEST}.previous")
set(previous)
if(EXISTS "${previous_manifest}")
    file(STRINGS "${previous_manifest}" previous)
endif()

set(stale)
foreach(folder IN LISTS OWNED)
    file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/${folder}/*")
    list(APPEND stale ${present})
endforeach()
list(APPEND stale ${previous})
list(REMOVE_DUPLICATES stale)
list(REMOVE_ITEM stale ${current})

foreach(file IN LISTS stale)
    if(EXISTS "${STAGE}/${file}" AND NOT IS_DIRECTORY "${STAGE}/${file}")
        message(STATUS "Unstaging ${file}")
        file(REMOVE "${STAGE}/${file}")
    endif()
endforeach()

# The deepest folders first, so that a folder emptied by its children goes too.
foreach(folder IN LISTS OWNED)
    file(GLOB_RECURSE folders LIST_DIRECTORIES true "${STAGE}/${folder}/*")
    list(SORT folders ORDER DESCENDING)
    foreach(path IN LISTS folders)
        if(IS_DIRECTORY "${path}")
            file(GLOB children "${path}/*" "${path}/.*")
            if(NOT children)
                file(REMOVE_RECURSE "${path}")
            endif()
        endif()
    endforeach()
endforeach()

file(COPY_FILE "${MANIFEST}" "${previous_manifest}")
