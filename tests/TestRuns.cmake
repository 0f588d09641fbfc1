# How a GoogleTest binary becomes CTest cases.
#   orv_test_runs(<binary> [SHARDS <n>] [PER_CASE] [TIMEOUT <seconds>] [COST <seconds>])
# A binary runs whole: its cases in one process, in a shuffled order, so a case that leaves
# something behind for the next one fails. The CTest case is named after the binary; SHARDS n
# deals its cases round into n such processes (<binary>.Shard<i>of<n>, GoogleTest's own sharding)
# that `ctest -j` runs side by side. GoogleTest's output (--output-on-failure) names each failing
# case, and its last "[ RUN      ]" line the case that a crash or a timeout stopped.
# PER_CASE makes each case a CTest case of its own process instead: for cases that must be alone,
# or are each so long that running them apart is what spreads them over the cores.
# TIMEOUT is per CTest case (900 s for a whole run). COST is about the seconds one takes, so that
# a fresh build starts the long ones first (later runs use the times ctest measured).
# The order comes from a fixed seed (GoogleTest prints it), so a failure repeats with
#   build/tests/<layer>/<binary> --gtest_shuffle --gtest_random_seed=<seed>
# (a shard: GTEST_TOTAL_SHARDS=<n> GTEST_SHARD_INDEX=<i - 1> before it), and one case runs with
#   build/tests/<layer>/<binary> --gtest_filter=<Suite.Case>
set(ORV_SHUFFLE_SEED 20261228 CACHE STRING "the seed of the shuffled whole runs of the test binaries")

function(orv_test_runs binary)
  cmake_parse_arguments(R "PER_CASE" "SHARDS;TIMEOUT;COST" "" ${ARGN})
  set(props)
  if(R_COST)
    list(APPEND props COST ${R_COST})
  endif()
  if(R_PER_CASE)
    if(R_TIMEOUT)
      list(APPEND props TIMEOUT ${R_TIMEOUT})
    endif()
    gtest_discover_tests(${binary} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES LABELS case ${props})
    return()
  endif()

  if(NOT R_TIMEOUT)
    set(R_TIMEOUT 900)
  endif()
  set(command ${binary} --gtest_shuffle --gtest_random_seed=${ORV_SHUFFLE_SEED})
  if(NOT R_SHARDS OR R_SHARDS EQUAL 1)
    add_test(NAME ${binary} COMMAND ${command})
    set_tests_properties(${binary} PROPERTIES TIMEOUT ${R_TIMEOUT} LABELS whole ${props})
    return()
  endif()
  foreach(shard RANGE 1 ${R_SHARDS})
    math(EXPR index "${shard} - 1")
    set(name ${binary}.Shard${shard}of${R_SHARDS})
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${R_TIMEOUT} LABELS whole ${props}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${R_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
