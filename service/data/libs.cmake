# The picture libraries (logos, title images, templates) write their pictures through imaging.
target_link_libraries(svcdata PRIVATE imaging)
