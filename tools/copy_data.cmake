cmake_minimum_required(VERSION 3.22)
# Puts the shipped data beside the programs (cmake -DSOURCE=... -DTARGET=... -P copy_data.cmake).
# The files the programs rewrite (the database, the encounter tables, the example sheet) are put
# in place only where none exists, so that a build never reverts what the user edited; the others
# follow data/.
set(user_files Monstres.Dat Quelor.Dat Exemple.mst)
file(MAKE_DIRECTORY ${TARGET})
file(GLOB shipped LIST_DIRECTORIES false ${SOURCE}/*)
foreach(path ${shipped})
  get_filename_component(name ${path} NAME)
  if(name IN_LIST user_files AND EXISTS ${TARGET}/${name})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${path} ${TARGET}/${name})
endforeach()
