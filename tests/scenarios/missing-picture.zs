# A missing picture stops the start-up with an error naming the file.
#@ remove Box.bmp
#@ exit 1
#@ match ^error Cannot open file ".*Box\.bmp"
wait 10
