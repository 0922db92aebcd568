// placeholder, replaced by the start-up module
int sys_placeholder_version = 6203;
