# The browser pages' two WebAssembly modules, written into QUIL_WEB_DIR beside
# the pages (web/).

# The converter page's: quilconv for one picture, run in the page's worker.
add_executable(quilconv_page converter_page_module.cpp)
target_link_libraries(quilconv_page PRIVATE quil_engine quil_common)
set_target_properties(quilconv_page PROPERTIES OUTPUT_NAME quilconv RUNTIME_OUTPUT_DIRECTORY ${QUIL_WEB_DIR})
target_link_options(quilconv_page PRIVATE
  --no-entry -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=createQuilconv
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString)

# The PC page's: the virtual PC, blocking as everywhere else; Asyncify lets
# the browser host hand control back to the page while a program waits.
add_executable(quilpc_page pc_page_main.cpp)
target_link_libraries(quilpc_page PRIVATE quil_browser_host quil_programs)
set_target_properties(quilpc_page PROPERTIES OUTPUT_NAME quilpc RUNTIME_OUTPUT_DIRECTORY ${QUIL_WEB_DIR})
target_link_options(quilpc_page PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createQuilpc
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString)
