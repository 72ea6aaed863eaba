# Runs match_runner twice and compares both transcripts with the golden file, byte for byte.
# -DRUNNER -DSEED -DSCRIPT -DGOLDEN -DOUT (a file prefix); -DSTRIP_SELECTS=1 drops the "select"
# action lines from the transcripts first (a script with extra selects shows them as actions).
foreach(run 1 2)
    execute_process(COMMAND ${RUNNER} --seed ${SEED} --script ${SCRIPT} --out ${OUT}-${run}.txt
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "match_runner run ${run} ended with ${status}")
    endif()
    set(file ${OUT}-${run}.txt)
    if(STRIP_SELECTS)
        file(READ ${file} text)
        string(REGEX REPLACE "  action R[0-9]+ \\+[0-9.]+ select [0-9] -> ok\n" "" text "${text}")
        file(WRITE ${OUT}-${run}-stripped.txt "${text}")
        set(file ${OUT}-${run}-stripped.txt)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${file} ${GOLDEN} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "run ${run}: ${file} differs from ${GOLDEN}")
    endif()
endforeach()
