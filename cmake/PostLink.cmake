# lanqi_post_link(<target>): after every link of <target>, print its size and,
# when the build has a code-signing certificate and key (cmake/Settings.cmake),
# sign it. The work is done by post-link-step.cmake, which tests call too.
function(lanqi_post_link target)
  set(args -DEXE=$<TARGET_FILE:${target}>)
  if(LANQI_SIGNING)
    list(APPEND args -DOSSLSIGNCODE=${LANQI_OSSLSIGNCODE} -DCERT=${LANQI_SIGN_CERT} -DKEY=${LANQI_SIGN_KEY}
         -DPASSWORD_FILE=${LANQI_SIGN_PASSWORD_FILE} -DTIMESTAMP_URL=${LANQI_SIGN_TIMESTAMP_URL})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/post-link-step.cmake
    VERBATIM)
endfunction()
