# Sources of bitmap/: plain logic, and code that calls Win32.
