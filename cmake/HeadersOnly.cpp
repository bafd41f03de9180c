// Stands in for the sources of a module that has only headers: a library needs one file.
