# Sources of launcher/: plain logic, and code that calls Win32.
