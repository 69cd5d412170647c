// window tests
